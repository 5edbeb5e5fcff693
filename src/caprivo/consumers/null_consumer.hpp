#pragma once

#include "caprivo/consumers/consumer.hpp"

namespace caprivo {

/// Plays in real time and throws the frames away.
class NullConsumer : public Consumer
{
public:
    explicit NullConsumer(caprivo_profile profile);
    ~NullConsumer() override { stop(); }

    bool open(std::string&) override { return true; }
    FrameRequest request() const override;
};

} // namespace caprivo
