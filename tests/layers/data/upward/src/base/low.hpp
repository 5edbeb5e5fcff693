#pragma once

#include <vector>

#include "base/other.hpp"
#include "middle/high.hpp"
