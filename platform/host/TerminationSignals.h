#pragma once
// Ends the event loop in an orderly way when the process is asked to terminate (SIGTERM, SIGINT,
// SIGHUP), so that the windows close and their clean-up runs as when the user closes them.

namespace platform {

// Call once, after the application object exists.
void quitOnTerminationSignals();

}  // namespace platform
