#pragma once
// The pages written for people to look at after a run: contact sheets of
// every generated picture, grouped by concern, read back from the output
// folder (so overrides show as they ship).

#include "tools/assetgen/fonts.h"
#include "tools/assetgen/job_queue.h"
#include "tools/assetgen/output_folder.h"
#include "tools/assetgen/tables.h"

namespace assetgen {

class ReviewPages {
  public:
    // One job per sheet; the references must outlive the jobs.
    static std::vector<Job> contactSheetJobs(const Tables& tables, Fonts& fonts, OutputFolder& out);
    // A picture read back from the folder, or an empty one when it is missing.
    static Image readPicture(const OutputFolder& out, const std::string& resourcePath);
};

}  // namespace assetgen
