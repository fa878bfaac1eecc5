#include "analysis/parallel.h"

#include <sched.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace tvx {

int default_thread_count()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return n;
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return hw > 0 ? static_cast<int>(hw) : 1;
}

void parallel_for(std::size_t count, int threads, const std::function<void(std::size_t, std::size_t)>& work,
                  std::size_t min_per_thread)
{
    if (count == 0)
        return;
    std::size_t n = threads > 1 ? static_cast<std::size_t>(threads) : 1;
    n = std::min(n, std::max<std::size_t>(1, count / std::max<std::size_t>(1, min_per_thread)));
    if (n <= 1) {
        work(0, count);
        return;
    }
    // Block k is [k * count / n, (k + 1) * count / n).
    auto block = [&](std::size_t k) { work(k * count / n, (k + 1) * count / n); };
    std::vector<std::thread> pool;
    pool.reserve(n - 1);
    // A thread the system will not start (no memory for its stack, a limit
    // on threads): its blocks and those after it run here instead.
    std::size_t started = 1;
    try {
        for (; started < n; ++started)
            pool.emplace_back(block, started);
    } catch (const std::system_error&) {}
    block(0);
    for (std::size_t k = started; k < n; ++k)
        block(k);
    for (std::thread& t : pool)
        t.join();
}

} // namespace tvx
