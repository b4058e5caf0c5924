#pragma once
// The studio logo the intro scene plays: the frame pictures and animation
// data of its four armatures, under Intro/<armature>/ in the runtime asset
// folder.
//   mirelqiu  "hd_1": a beach ball drops in and bounces to rest;
//   mireltu   "hd":   the ball opens into the studio's flower emblem and smiles;
//   zunoword  "hd":   the emblem above the word mark, written in, with its
//                     Chinese name fading in below;
//   qiu       "hd":   the ball spinning (shown only when asked for).
// Every animation plays once and holds its last frame. Frames are drawn
// with cairo, so the same build always writes the same bytes.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/fonts.h"

namespace scenegen {

struct WrittenFile {
    std::string relative;
    std::vector<std::uint8_t> bytes;
};

// The files of the intro logo, relative to the asset folder.
std::vector<WrittenFile> introLogo(assetgen::Fonts& fonts);

}  // namespace scenegen
