// Checks of what an unprivileged user cannot open. Root opens everything, so as root the check
// runs in a child that has become the usual unprivileged user ("nobody"), the tree handed to
// that user first. POSIX hosts only.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace qs::test {

// `check` passes, run by an unprivileged user. As root, `paths` are given to that user and
// `check` runs in a child, whose standard error must match `stderrPattern`.
inline void ExpectAsUnprivilegedUser(const std::function<bool()>& check,
                                     std::initializer_list<std::string> paths,
                                     const std::string& stderrPattern) {
    if (::geteuid() != 0) {
        EXPECT_TRUE(check());
        return;
    }
    constexpr uid_t kNobody = 65534;
    for (const std::string& path : paths) {
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << path;
    }
    EXPECT_EXIT(
        {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                std::fprintf(stderr, "cannot become an unprivileged user\n");
                std::_Exit(2);
            }
            std::_Exit(check() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), stderrPattern);
}

} // namespace qs::test
