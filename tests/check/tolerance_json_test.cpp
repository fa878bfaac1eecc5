// The tolerance block of check's JSON: a document Python's json module
// reads, holding the same counts, figures and marks as the run.

#include <gtest/gtest.h>

#include <string>

#include "analysis/netlist_parser.h"
#include "analysis/summary.h"
#include "check/tolerance_report.h"
#include "shell/command_args.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/netlist_files.h"
#include "support/temp_dir.h"

namespace {

class ToleranceJson : public InTempDir {};

TEST_F(ToleranceJson, PythonReadsTheCountsAndMarksOfTheRun)
{
    tvx::CommandArgs a = tvx::parse_command_args({"check", "--tolerance", "C=5%,L=2%", "--require",
                                                  "swr<=1.5@band,s21<=-40@300", "--runs", "500", "lp.ckt"});
    ASSERT_EQ(a.command, tvx::Command::Check) << a.error;
    a.threads = 2;
    const tvx::NetlistRead r = tvx::read_netlist(netfiles::ladder_file(tvx::LowPass, 7, 150, 0.1));
    ASSERT_TRUE(r.ok);
    const tvx::Terminations t;
    tvx::ToleranceRun run;
    std::string why;
    ASSERT_TRUE(tvx::run_tolerance(a, r.net, t, tvx::log_sweep(20e6, 500e6, 401), true, 0, 150e6, run, why))
        << why;
    write_bytes("t.json", tvx::tolerance_json(a, run));
    const ProgramRun py = run_without_terminal(
        "/usr/bin/python3",
        {"-c", "import json; d = json.load(open('t.json')); q = d['requirements']; "
               "print(d['runs'], d['seed'], d['distribution'], len(d['parts']), q[0]['met'], q[1]['met'], "
               "d['all']['met'], q[0]['sensitivity']['one_sided'], q[1]['sensitivity']['one_sided'], "
               "q[0]['corner']['signs']['C2'], q[0]['corner']['a_run_is_worse'], q[0]['worst_run'])"});
    ASSERT_EQ(py.status, 0) << py.err;
    const tvx::RequirementSensitivity& s0 = run.sens[0];
    const bool worse = tvx::badness(run.plan.reqs[0], run.mc.reqs[0].worst) >
                       tvx::badness(run.plan.reqs[0], s0.corner) + 1e-9 * std::max(1.0, std::fabs(s0.corner));
    const std::string want = "500 1 uniform 7 " + std::to_string(run.mc.reqs[0].met) + " " +
                             std::to_string(run.mc.reqs[1].met) + " " + std::to_string(run.mc.all_met) + " " +
                             (s0.unique ? "False" : "True") + " " + (run.sens[1].unique ? "False" : "True") +
                             " " + std::to_string(s0.corner_sign[2]) + " " + (worse ? "True" : "False") +
                             " " + std::to_string(run.mc.reqs[0].worst_run) + "\n";
    EXPECT_EQ(py.out, want);
    EXPECT_EQ(run.parts[2].name, "C2");
}

} // namespace
