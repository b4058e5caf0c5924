#pragma once
// Runs a list of independent jobs on a few worker threads. Jobs are taken in
// list order; each writes its own files, so the order they finish in does not
// change the output. An exception in a job is logged with the job's name and
// counted, and the other jobs still run.

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Job {
    std::string name;
    std::function<void()> run;
};

class JobQueue {
  public:
    // Returns the number of jobs that failed.
    static int runAll(const std::vector<Job>& jobs, unsigned threads);
};

}  // namespace assetgen
