#pragma once

#include "base/low.hpp"
#include "tool/main.hpp"
