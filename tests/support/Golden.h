// Golden files: a text a test makes, compared with the file it made when it was last accepted.
// GORB_WRITE_GOLDEN=1 writes the files afresh.
#pragma once

#include <string>

void ExpectGoldenText(const std::string& text, const std::string& path);
