// The model's headers most tests of the model and of the layers above it include,
// precompiled with test_pch.hpp for the executables that link the model.
#pragma once

#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/rect.hpp"
