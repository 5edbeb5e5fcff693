#include "middle/high.hpp"
#include "base/low.hpp"
#include "unknown/elsewhere.hpp"
