// Whether work that waits for no key (reading, converting, writing) is to stop: a terminating
// signal arrived, or Ctrl+C was typed at the terminal, which in raw mode sends a byte and no
// signal. Waits for a descriptor end on either at once.
#pragma once

namespace console {

// The exit status of the interruption (130, 143, 129), 0 while there is none. Looks at the
// watched terminal without waiting; keys typed there meanwhile are dropped, and a terminal that
// went away counts as a hang-up.
int Interruption();
// Waits until fd (when not negative) is ready for events (POLLIN or POLLOUT), at most
// timeoutMs when that is not negative. The interruption's status, else 0.
int WaitReady(int fd, short events, int timeoutMs = -1);
// The terminal whose Ctrl+C stops the work (-1: none).
void WatchTerminal(int fd);

}  // namespace console
