// Named float properties and the property files.
#pragma once

void PropertyFileLoad(const char* path);   // lines "%s %f"; a missing file is skipped
