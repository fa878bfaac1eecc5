#include "parts/designators.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <deque>
#include <map>
#include <tuple>

namespace tvx {

const char* position_name(LadderPosition p)
{
    switch (p) {
    case LadderPosition::Shunt: return "shunt";
    case LadderPosition::Series: return "series";
    case LadderPosition::Trap: return "trap";
    }
    return "shunt";
}

std::vector<int> ladder_order(const Network& net)
{
    // Breadth first from port 1 over the elements, ground left out: a
    // shunt element does not join its node to the rest through ground.
    std::map<int, std::vector<int>> neighbours;
    for (const NetElement& e : net.elements) {
        if (e.node1 != 0 && e.node2 != 0) {
            neighbours[e.node1].push_back(e.node2);
            neighbours[e.node2].push_back(e.node1);
        }
    }
    std::map<int, int> distance;
    std::deque<int> queue;
    distance[net.port1] = 0;
    queue.push_back(net.port1);
    while (!queue.empty()) {
        const int node = queue.front();
        queue.pop_front();
        for (int next : neighbours[node]) {
            if (distance.emplace(next, distance[node] + 1).second)
                queue.push_back(next);
        }
    }
    auto far = [&](int node) {
        if (node == 0)
            return -1; // ground: no distance of its own
        const auto it = distance.find(node);
        return it == distance.end() ? INT_MAX : it->second;
    };
    std::vector<std::tuple<int, int, int>> keys;
    for (std::size_t i = 0; i < net.elements.size(); ++i) {
        const NetElement& e = net.elements[i];
        int a = far(e.node1);
        int b = far(e.node2);
        if (a < 0)
            a = b;
        if (b < 0)
            b = a;
        keys.emplace_back(std::min(a, b), std::max(a, b), static_cast<int>(i));
    }
    std::sort(keys.begin(), keys.end());
    std::vector<int> order;
    for (const auto& k : keys)
        order.push_back(std::get<2>(k));
    return order;
}

std::vector<ElementRefs> designators(const Network& net)
{
    std::vector<ElementRefs> refs(net.elements.size());
    int c_count = 0;
    int l_count = 0;
    for (int i : ladder_order(net)) {
        const NetElement& e = net.elements[static_cast<std::size_t>(i)];
        ElementRefs& r = refs[static_cast<std::size_t>(i)];
        const bool shunt = e.node1 == 0 || e.node2 == 0;
        r.position = shunt ? LadderPosition::Shunt : LadderPosition::Series;
        if ((e.kind == ElementKind::ParallelLC && !shunt) || (e.kind == ElementKind::SeriesLC && shunt))
            r.position = LadderPosition::Trap;
        if (e.c.present)
            r.c = "C" + std::to_string(++c_count);
        if (e.l.present)
            r.l = "L" + std::to_string(++l_count);
    }
    return refs;
}

} // namespace tvx
