// Compiled by the tests, once as it stands (it must compile) and once with each slip defined (it
// must not): a command's option table and its function cannot disagree about its options.
#include "tools/command.h"

namespace {

using quill::Call;
using quill::Options;

enum class Opt { Force, Output, Count };
enum class OtherOpt { Text, Count };

#if defined(SLIP_ORDER)
constexpr auto kOptions = Options<Opt>({
    {Opt::Output, {"output", 'o', "FILE", "where to write"}},
    {Opt::Force, {"force", 0, nullptr, "replace what is there"}},
});
#elif defined(SLIP_MISSING)
constexpr auto kOptions = Options<Opt>({
    {Opt::Force, {"force", 0, nullptr, "replace what is there"}},
});
#else
constexpr auto kOptions = Options<Opt>({
    {Opt::Force, {"force", 0, nullptr, "replace what is there"}},
    {Opt::Output, {"output", 'o', "FILE", "where to write"}},
});
#endif

int Run(const Call<Opt>& call) {
#if defined(SLIP_FOREIGN)
    return call.Has(OtherOpt::Text) ? 1 : 0;
#else
    return call.Has(Opt::Force) && !call.Value(Opt::Output).empty() ? 1 : 0;
#endif
}

} // namespace

constinit const quill::CommandSpec kProbeCommand =
    quill::MakeCommand<Opt, Run>("probe", nullptr, "", 0, 0, "A probe.", kOptions);
