#pragma once

#include <vector>

#include "caprivo/consumers/consumer.hpp"

namespace caprivo {

/// Feeds several consumers from one graph. Each numbered data property ("0",
/// "1", ...) holds a property set naming the consumer ("caprivo_service",
/// optional "target") and its properties.
class MultiConsumer : public Consumer
{
public:
    explicit MultiConsumer(caprivo_profile profile);
    ~MultiConsumer() override;

    bool open(std::string& error) override;
    bool deliver(Producer& source, int at, double speed, std::string& error) override;
    void finish() override;
    void on_purge() override;

private:
    void release();

    std::vector<Consumer*> children;
};

} // namespace caprivo
