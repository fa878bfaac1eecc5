#include "sheet/ladder_shape.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

namespace tvx {

namespace {

// A two-terminal piece of the network while it is reduced: an arm from
// node u to node v.
struct Piece {
    int u = 0;
    int v = 0;
    Arm arm;
    bool alive = true;
};

Arm reversed(Arm a)
{
    if (a.kind == Arm::Kind::Series)
        std::reverse(a.members.begin(), a.members.end());
    for (Arm& m : a.members)
        m = reversed(std::move(m));
    return a;
}

// The arm of p read from node from to its other end.
Arm arm_from(const Piece& p, int from)
{
    return p.u == from ? p.arm : reversed(p.arm);
}

void append_flat(Arm& into, Arm a)
{
    if (a.kind == into.kind) {
        for (Arm& m : a.members)
            into.members.push_back(std::move(m));
    } else {
        into.members.push_back(std::move(a));
    }
}

LadderShape refused()
{
    LadderShape s;
    s.message = "not a ladder: no schematic";
    return s;
}

// One pass of parallel merging: pieces between the same two nodes become
// one.  True when it merged any.
bool merge_parallel(std::vector<Piece>& pieces)
{
    std::map<std::pair<int, int>, std::size_t> first;
    bool merged = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        if (!p.alive)
            continue;
        const std::pair<int, int> key{std::min(p.u, p.v), std::max(p.u, p.v)};
        const auto [it, fresh] = first.emplace(key, i);
        if (fresh)
            continue;
        Piece& q = pieces[it->second];
        Arm joined;
        joined.kind = Arm::Kind::Parallel;
        append_flat(joined, q.arm);
        append_flat(joined, arm_from(p, q.u));
        q.arm = std::move(joined);
        p.alive = false;
        merged = true;
    }
    return merged;
}

} // namespace

void arm_elements(const Arm& a, std::vector<int>& out)
{
    if (a.kind == Arm::Kind::Part) {
        out.push_back(a.element);
        return;
    }
    for (const Arm& m : a.members)
        arm_elements(m, out);
}

LadderShape ladder_shape(const Network& net)
{
    const int p1 = net.port1;
    const int p2 = net.port2;
    if (p1 == p2 || p1 == 0 || p2 == 0 || net.elements.empty())
        return refused();
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < net.elements.size(); ++i) {
        const NetElement& e = net.elements[i];
        if (e.node1 == e.node2)
            return refused();
        Piece p;
        p.u = e.node1;
        p.v = e.node2;
        p.arm.element = static_cast<int>(i);
        pieces.push_back(std::move(p));
    }
    // Parallel pieces merge, and a node of two pieces that is neither a port
    // nor ground joins them in series, until neither is left.
    for (bool changed = true; changed;) {
        changed = merge_parallel(pieces);
        std::map<int, std::vector<std::size_t>> at;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (!pieces[i].alive)
                continue;
            at[pieces[i].u].push_back(i);
            at[pieces[i].v].push_back(i);
        }
        for (const auto& [node, list] : at) {
            if (node == 0 || node == p1 || node == p2)
                continue;
            if (list.size() == 1)
                return refused(); // a dangling element
            if (list.size() != 2)
                continue;
            Piece& a = pieces[list[0]];
            Piece& b = pieces[list[1]];
            if (!a.alive || !b.alive)
                continue;
            const int from = a.u == node ? a.v : a.u;
            const int to = b.u == node ? b.v : b.u;
            if (from == to && from == node)
                return refused();
            Arm chain;
            chain.kind = Arm::Kind::Series;
            append_flat(chain, arm_from(a, from));
            append_flat(chain, arm_from(b, node));
            a.u = from;
            a.v = to;
            a.arm = std::move(chain);
            b.alive = false;
            if (from == to)
                return refused(); // a loop hanging from one node
            changed = true;
            break; // the lists are stale now
        }
    }
    // What is left must be one path from port 1 to port 2 with at most one
    // piece to ground at each of its nodes.
    std::map<int, std::vector<std::size_t>> line;
    std::map<int, std::size_t> to_ground;
    std::set<int> nodes;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (!p.alive)
            continue;
        if (p.u == 0 || p.v == 0) {
            const int n = p.u == 0 ? p.v : p.u;
            to_ground[n] = i;
            nodes.insert(n);
            continue;
        }
        line[p.u].push_back(i);
        line[p.v].push_back(i);
        nodes.insert(p.u);
        nodes.insert(p.v);
    }
    LadderShape s;
    int node = p1;
    std::size_t came = pieces.size();
    while (true) {
        s.nodes.push_back(node);
        const auto g = to_ground.find(node);
        s.has_shunt.push_back(g != to_ground.end());
        s.shunt.push_back(g != to_ground.end() ? arm_from(pieces[g->second], node) : Arm{});
        const std::vector<std::size_t>& here = line[node];
        const std::size_t want = node == p1 || node == p2 ? 1 : 2;
        if (here.size() != want)
            return refused();
        if (node == p2)
            break;
        std::size_t next = here[0] == came && here.size() > 1 ? here[1] : here[0];
        if (next == came)
            return refused();
        const Piece& p = pieces[next];
        s.series.push_back(arm_from(p, node));
        node = p.u == node ? p.v : p.u;
        came = next;
        if (s.nodes.size() > nodes.size())
            return refused();
    }
    if (s.nodes.size() != nodes.size())
        return refused();
    s.ok = true;
    return s;
}

} // namespace tvx
