#pragma once

// Starts the framework once for the rest of the process, for the fuzz entries
// that have no main of their own to hold it (libFuzzer) and for the driver,
// which starts it the same way so that its runs also end the way libFuzzer's do.
void startFuzzFramework();
