/*
 * Keeps the program's single observer, which the intake and the advance consult per point.
 */
#include "traffic/motion/motion_observer.h"

#include <utility>

namespace {

MotionObserver lf_observer;

}  // namespace

void gf_setMotionObserver(MotionObserver observer)
{
    lf_observer = std::move(observer);
}

const MotionObserver& gf_motionObserver()
{
    return lf_observer;
}
