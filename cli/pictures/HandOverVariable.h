#pragma once
// The environment variable in which tovrim-cli hands the command over to tovrim-cli-pictures
// with its version (Painting.h).

inline constexpr char HandOverVariable[] = "TOVRIM_CLI_HANDOVER";
