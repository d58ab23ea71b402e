// The data tests name the shared fixture by its plain name.
#pragma once

#include "support/AssetFixture.h"
