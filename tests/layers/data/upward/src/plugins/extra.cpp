#include "middle/high.hpp"
#include "tool/main.hpp"
