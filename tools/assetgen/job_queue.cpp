/*
 * Shares a job list between the calling thread and helper threads: each takes the next index from
 * an atomic counter until the list runs out.
 */
#include "tools/assetgen/job_queue.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <iostream>
#include <mutex>
#include <thread>

namespace assetgen {

int JobQueue::runAll(const std::vector<Job>& jobs, unsigned threads) {
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex logMutex;
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            try {
                jobs[i].run();
            } catch (const std::exception& error) {
                std::lock_guard lock(logMutex);
                std::cerr << "assetgen: " << jobs[i].name << " failed: " << error.what() << "\n";
                ++failures;
            }
        }
    };
    // Zero becomes one thread, and there are never more threads than jobs: 8 threads for 3 jobs
    // gives the caller plus two helpers.
    threads = std::clamp(threads, 1u, unsigned(std::max<size_t>(1, jobs.size())));
    std::vector<std::thread> pool;
    for (unsigned helper = 1; helper < threads; ++helper) pool.emplace_back(worker);
    worker();
    for (auto& thread : pool) thread.join();
    return failures;
}

}  // namespace assetgen
