#pragma once
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace lesson_tool {

// Runs task(i) for i in 0..count-1 on `jobs` threads; tasks write only their own results.
inline void RunInParallel(size_t count, unsigned jobs, const std::function<void(size_t)>& task) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < count; i = next++) task(i);
    };
    std::vector<std::thread> threads;
    const unsigned n = std::max(1u, std::min<unsigned>(jobs, unsigned(count)));
    for (unsigned t = 1; t < n; ++t) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();
}

}  // namespace lesson_tool
