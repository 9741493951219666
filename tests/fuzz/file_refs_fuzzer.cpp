// Any bytes as a stored file reference: read in either layout or refused, and what reads is written, shown and
// converted. What was written reads back, and from then on is written the same way (the first writing may drop
// forms that hold nothing).
#include <cstddef>
#include <cstdint>

#include "foundation/files/file_ref_set.h"

namespace {

qs::Bytes written(const qs::FileRefSet& set) {
    qs::ByteWriter out;
    set.Write(out);
    if (out.size() != set.Size()) __builtin_trap();
    return out.take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qs;
    FileRefSet set;
    if (failed(set.Read({data, size}))) return 0;
    for (size_t index = 0; index < set.UsedCount(); ++index) {
        const FileRefForm* form = set.Form(index);
        if (!form) continue;
        (void)form->GetDisplayText();
        for (int kind = form_kind::path; kind <= form_kind::blob; ++kind) (void)form->ConvertTo(kind);
    }
    const Bytes once = written(set);
    FileRefSet again;
    if (failed(again.Read(once))) __builtin_trap();
    const Bytes twice = written(again);
    FileRefSet last;
    if (failed(last.Read(twice)) || written(last) != twice) __builtin_trap();
    return 0;
}
