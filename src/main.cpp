/*
 * Hands control to gf_processEntry and returns its result as the exit code.
 */
#include "shell/process_entry.h"

int main()
{
    return gf_processEntry();
}
