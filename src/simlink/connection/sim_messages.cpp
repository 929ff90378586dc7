/*
 * Keeps posted reports in a vector until one drain hands them over in order; because they are
 * handled under the lock, a posting thread waits until the drain has ended.
 */
#include "simlink/connection/sim_messages.h"

std::vector<SimMessage> g_simMessages;
std::mutex g_simMessagesMutex;

void gf_postSimMessage(const SimMessage& message)
{
    std::lock_guard lock(g_simMessagesMutex);
    g_simMessages.push_back(message);
}

void gf_drainSimMessages(const std::function<void(const SimMessage&)>& handle,
                         const std::function<void()>& afterMessages)
{
    std::lock_guard lock(g_simMessagesMutex);
    for (const SimMessage& message : g_simMessages) {
        handle(message);
    }
    g_simMessages.clear();
    if (afterMessages) {
        afterMessages();
    }
}
