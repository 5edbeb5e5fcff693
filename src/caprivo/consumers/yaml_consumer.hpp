#pragma once

#include "caprivo/consumers/consumer.hpp"

namespace caprivo {

/// Writes the connected graph as YAML, to the "target" file or to standard output, and plays nothing.
class YamlConsumer : public Consumer
{
public:
    explicit YamlConsumer(caprivo_profile profile);

    bool open(std::string& error) override;
    bool plays() const override { return false; }
};

} // namespace caprivo
