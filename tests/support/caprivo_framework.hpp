#pragma once

#include <gtest/gtest.h>

#include "caprivo/caprivo.hpp"

namespace orvanth::test {

/// A started, quiet media framework with one small profile, shut down after each test.
class CaprivoFramework : public ::testing::Test
{
protected:
    void SetUp() override
    {
        caprivo_factory_init(nullptr);
        caprivo_log_set_level(caprivo_log_quiet);
        profile = caprivo_profile_init("square_640x360_25");
    }

    void TearDown() override
    {
        caprivo_profile_close(profile);
        caprivo_log_set_level(caprivo_log_info);
        caprivo_factory_close();
    }

    caprivo_profile profile = nullptr;
};

} // namespace orvanth::test
