#pragma once

#include <mutex>
#include <string>

#include "caprivo/producers/producer.hpp"

namespace caprivo {

/// A plain colour with silence; the colour is a name, "#rrggbb", "#aarrggbb" or "0xrrggbbaa".
class ColourProducer : public Producer
{
public:
    static constexpr int default_length = 15000;

    ColourProducer(caprivo_profile profile, const std::string& colour);
    ~ColourProducer() override;

    /// Parses a colour word into 0xRRGGBBAA; false when it names no colour.
    static bool parse_colour(const std::string& word, std::uint32_t& rgba);

    bool fetch(int frame, const FrameRequest& request, Frame& out) override;

private:
    std::mutex mutex;
    AVFrame* cached = nullptr;
    std::string cached_colour;
    SwsContext* scaler = nullptr;
};

} // namespace caprivo
