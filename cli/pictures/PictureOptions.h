#pragma once
// Options that name a picture to write. Each is registered here with what makes it paint: being
// given at all (--diagram, --png, draw's PNG), or being given a name with one of some extensions
// (--curve paints a .png or .svg chart, not a .csv file). Once the command line is read, and
// before the chosen command runs, DecidePainting asks whether any picture option of that
// command paints and, if one does, calls PicturesNeeded (Painting.h) once: so no option that
// paints can be added without its predicate, and no command paints only after its work.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

// Registers a picture option or argument (checked as a file name) of command. It paints when
// given a name that ends in one of paintingSuffixes (".png", in any case), or whenever given
// where there are none.
CLI::Option* AddPictureOption(CLI::App& command, const std::string& name, std::string& file,
                              const std::string& description, const std::vector<std::string>& paintingSuffixes = {});
CLI::Option* AddPictureOption(CLI::App& command, const std::string& name, std::optional<std::string>& file,
                              const std::string& description, const std::vector<std::string>& paintingSuffixes = {});

// Makes app decide, once its command line is read and before any command runs, whether the
// command paints. Called by main once every command is added.
void DecidePainting(CLI::App& app);
