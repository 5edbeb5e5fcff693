#pragma once

// Answers to "-query": service listings, one service's metadata, profiles,
// presets, and the formats and codecs of the "avformat" consumer, as YAML on
// standard output.

#include "caprivo/caprivo.hpp"

void query_services(caprivo_repository repository, int type);
void query_metadata(caprivo_repository repository, int type, const char* type_name, const char* id);
void query_profiles();
void query_presets();
void query_profile(const char* id);
void query_preset(const char* id);
void query_formats();
void query_acodecs();
void query_vcodecs();
