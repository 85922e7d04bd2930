// Writes an output file whole or not at all: the bytes go to a temporary file in the same
// folder, which is renamed over the target only after a complete, successful write and close.
// A failure leaves an existing target as it was, and no temporary file behind. A symbolic
// link stays a link, its target replaced; a device or a FIFO is written to as it is.
#pragma once

#include <string>
#include <string_view>

// Returns 0 or the errno of the failure.
int writeFileWhole(const std::string& path, std::string_view bytes);
