#include "platform/ui/ui.h"

namespace ui {

// Nothing the program leaves unhandled needs an answer other than 0 here: the
// close box is handled by the program itself, and no message has a system action.
std::int64_t defaultWindowProcedure(const Message&)
{
    return 0;
}

}  // namespace ui
