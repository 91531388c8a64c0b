// The function behind each entry of quill's command table.
#pragma once

#include "tools/command.h"

namespace quill {

int RunLzhufEncode(const Call& call);
int RunLzhufDecode(const Call& call);
int RunInf2Pack(const Call& call);
int RunInf2Unpack(const Call& call);
int RunExport(const Call& call);
int RunImport(const Call& call);
int RunCheck(const Call& call);
int RunArcvInfo(const Call& call);
int RunArcvExtract(const Call& call);
int RunArcvPack(const Call& call);
int RunScan(const Call& call);
int RunLayout(const Call& call);
int RunVerify(const Call& call);
int RunHelp(const Call& call);

} // namespace quill
