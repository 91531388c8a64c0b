// INF2 container: "INF2", the text length (16-bit, little-endian), then one LZHUF stream.
#include "script/container.h"

#include "script/lzhuf.h"
#include "util/scoped_file.h"

#include <array>
#include <cstring>
#include <memory>

namespace qs {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'I', 'N', 'F', '2'};
constexpr std::size_t kHeaderSize = 6;
// The reader takes the compressed part in one piece, and a DOS read moves less than 64 KB.
constexpr std::size_t kMaxCompressedPart = 65535;

std::uint16_t ErrorOr(std::uint16_t fallback) {
    return LastFileError != 0 ? LastFileError : fallback;
}

bool ReadExactly(FileHandle file, void* buffer, std::size_t count) {
    return FileRead(file, buffer, static_cast<std::uint32_t>(count)) ==
           static_cast<std::int32_t>(count);
}

} // namespace

bool LooksCompressedScript(std::string_view bytes) {
    return bytes.size() >= kMagic.size() &&
           std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) == 0;
}

bool IsCompressedScriptFile(const std::string& path) {
    std::array<char, kMagic.size()> head{};
    const ScopedFile file(FileOpen(path.c_str(), kOpenRead));
    return file.get() != kInvalidHandle && ReadExactly(file.get(), head.data(), head.size()) &&
           LooksCompressedScript(std::string_view(head.data(), head.size()));
}

std::string CompressedScriptRefusal(std::size_t serialisedLength) {
    const std::size_t textLength = serialisedLength + 2; // the closing CR LF
    // A longer text would be stored with a wrapped length and could never be read back.
    if (textLength <= kMaxCompressedScriptText) {
        return {};
    }
    return "the script text is " + std::to_string(textLength) +
           " bytes long; a compressed script holds at most " +
           std::to_string(kMaxCompressedScriptText) + " bytes";
}

Status WriteCompressedScript(FileHandle file, const std::vector<std::string_view>& pieces) {
    std::size_t serialisedLength = 0;
    for (const std::string_view piece : pieces) {
        serialisedLength += piece.size();
    }
    if (std::string refusal = CompressedScriptRefusal(serialisedLength); !refusal.empty()) {
        return FailedWith(kScriptTooLongError, std::move(refusal));
    }
    const std::size_t textLength = serialisedLength + 2; // with the closing CR LF

    LzhufCodec& codec = ProgramCodec();
    // A stream left suspended by someone else would be continued instead of a new one begun.
    codec.ResetCodec();

    // The length is known before the first byte is compressed, so the header is written whole
    // and the file is never sought back: a pipe or device receives a script like a file does.
    std::array<std::uint8_t, kHeaderSize> header{};
    std::memcpy(header.data(), kMagic.data(), kMagic.size());
    header[4] = static_cast<std::uint8_t>(textLength & 0xFF);
    header[5] = static_cast<std::uint8_t>(textLength >> 8);
    if (FileWrite(file, header.data(), header.size()) != static_cast<std::int32_t>(header.size())) {
        const std::uint16_t code = ErrorOr(DosError::kDiskFull);
        return FailedWith(code, "the header could not be written (" + DescribeDosError(code) + ")");
    }

    // Every write is checked: a full disk must not pass for a saved script. The stream is
    // still completed so that the codec ends idle.
    Status result = Success();
    const auto note = [&result](std::int32_t written) {
        if (written < 0 && result.ok()) {
            const std::uint16_t code = ErrorOr(DosError::kDiskFull);
            result = FailedWith(code, "the compressed text could not be written (" +
                                          DescribeDosError(code) + ")");
        }
    };
    for (const std::string_view piece : pieces) {
        if (piece.empty()) {
            continue;
        }
        note(codec.CompressToFile(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size(),
                                  file, false));
    }
    static constexpr std::uint8_t kLineEnd[] = {'\r', '\n'};
    note(codec.CompressToFile(kLineEnd, sizeof kLineEnd, file, true));
    return result;
}

Expected<std::string> ReadCompressedScript(const std::string& path) {
    const auto refuse = [](std::string why, int code = kScriptFormatError) -> Status {
        return FailedWith(code, std::move(why));
    };
    const ScopedFile file(FileOpen(path.c_str(), kOpenRead));
    if (file.get() == kInvalidHandle) {
        const std::uint16_t code = ErrorOr(DosError::kFileNotFound);
        return refuse("cannot be opened (DOS error " + std::to_string(code) + ")", code);
    }
    std::array<std::uint8_t, kHeaderSize> header{};
    if (!ReadExactly(file.get(), header.data(), kMagic.size()) ||
        std::memcmp(header.data(), kMagic.data(), kMagic.size()) != 0) {
        return refuse("is not a compressed script (it does not begin with \"INF2\")");
    }
    if (!ReadExactly(file.get(), header.data() + kMagic.size(), 2)) {
        return refuse("ends inside its header");
    }
    const std::size_t length = header[4] | (std::size_t{header[5]} << 8);
    if (length > kMaxCompressedScriptText) {
        return refuse("states a text length of " + std::to_string(length) + " bytes; at most " +
                      std::to_string(kMaxCompressedScriptText) + " are allowed");
    }

    // The size comes from the open file itself, not from a second look-up by name.
    const std::int32_t end = FileSeek(file.get(), 0, kSeekEnd);
    if (end < 0 || FileSeek(file.get(), 0, kSeekSet) != 0) {
        const std::uint16_t code = ErrorOr(DosError::kGeneralFailure);
        return refuse("cannot be read (DOS error " + std::to_string(code) + ")", code);
    }
    if (static_cast<std::size_t>(end) <= kHeaderSize) {
        return refuse("holds no compressed text");
    }
    if (static_cast<std::size_t>(end) - kHeaderSize > kMaxCompressedPart) {
        return refuse("has a compressed part of " +
                      std::to_string(static_cast<std::size_t>(end) - kHeaderSize) +
                      " bytes; at most " + std::to_string(kMaxCompressedPart) + " are allowed");
    }
    std::string bytes(static_cast<std::size_t>(end), '\0');
    if (!ReadExactly(file.get(), bytes.data(), bytes.size())) {
        return refuse("cannot be read whole", ErrorOr(DosError::kGeneralFailure));
    }
    return DecodeCompressedScript(bytes);
}

Expected<std::string> DecodeCompressedScript(std::string_view bytes) {
    const auto refuse = [](std::string why) -> Status {
        return FailedWith(kScriptFormatError, std::move(why));
    };
    if (!LooksCompressedScript(bytes)) {
        return refuse("is not a compressed script (it does not begin with \"INF2\")");
    }
    if (bytes.size() < kHeaderSize) {
        return refuse("ends inside its header");
    }
    const auto* const data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t length = data[4] | (std::size_t{data[5]} << 8);
    if (length > kMaxCompressedScriptText) {
        return refuse("states a text length of " + std::to_string(length) + " bytes; at most " +
                      std::to_string(kMaxCompressedScriptText) + " are allowed");
    }
    if (bytes.size() == kHeaderSize) {
        return refuse("holds no compressed text");
    }
    const std::size_t compressedSize = bytes.size() - kHeaderSize;
    if (compressedSize > kMaxCompressedPart) {
        return refuse("has a compressed part of " + std::to_string(compressedSize) +
                      " bytes; at most " + std::to_string(kMaxCompressedPart) + " are allowed");
    }

    std::string decoded(length, '\0');
    LzhufCodec& codec = ProgramCodec();
    codec.ResetCodec();
    std::size_t inPos = 0;
    std::size_t outPos = 0;
    const bool more =
        codec.DecodeStep(data + kHeaderSize, reinterpret_cast<std::uint8_t*>(decoded.data()), inPos,
                         outPos, compressedSize, length);
    // The stream must end with its end mark exactly where the stored length says; anything
    // else is a damaged file, and no text is handed over.
    if (more) {
        codec.ResetCodec();
        return refuse("is damaged: its compressed text does not end at the stated length of " +
                      std::to_string(length) + " bytes");
    }
    if (outPos != length) {
        return refuse("is damaged: its compressed text ends after " + std::to_string(outPos) +
                      " of the stated " + std::to_string(length) + " bytes");
    }
    return decoded;
}

} // namespace qs
