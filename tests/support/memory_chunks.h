// The chunks of a user-record file, held in memory for the variable store: numbered from 2 up, 5001 for one the
// file does not hold, as the file answers, and writes that can be made to fail with a full disk.
#pragma once

#include <map>

#include "language/variable_chunks.h"

namespace qs::test {

class MemoryChunks final : public VariableChunks {
public:
    RecordNumber new_chunk() override {
        RecordNumber number = 2;
        while (chunks.count(number) != 0) ++number;
        chunks[number] = {};
        return number;
    }
    Result<Bytes> read(RecordNumber chunk) override {
        const auto it = chunks.find(chunk);
        if (it == chunks.end()) return Error{5001};
        return it->second;
    }
    Error write(RecordNumber chunk, ByteSpan contents) override {
        if (writes_before_failure == 0) return Error::disk_full;
        if (writes_before_failure > 0) --writes_before_failure;
        chunks[chunk] = copy_of(contents);
        return Error::none;
    }
    void remove(RecordNumber chunk) override { chunks.erase(chunk); }

    std::map<RecordNumber, Bytes> chunks;
    // How many writes succeed before every later one fails; never, while negative.
    int writes_before_failure = -1;
};

}  // namespace qs::test
