#pragma once
// Background music loops from the music table: a melody over one chord per
// bar, with bass, pad, arpeggio and drum parts. The loop is exactly bars x 4
// beats long, and every note or echo that rings past the end is folded back
// onto the start, so playing it on repeat has no seam.

#include <vector>

#include "tools/assetgen/tables.h"

namespace assetgen {

class Music {
  public:
    // Throws TableError for a bad chord or melody entry.
    static std::vector<float> render(const MusicTrack& track);
    static double loopSeconds(const MusicTrack& track) { return track.bars * 4 * 60.0 / track.bpm; }
};

}  // namespace assetgen
