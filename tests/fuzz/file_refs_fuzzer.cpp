// Any bytes as a stored file reference: read in either layout or refused, and what reads is written, shown and
// converted. A set that was written reads back to the same bytes.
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
    if (failed(again.Read(once)) || written(again) != once) __builtin_trap();
    return 0;
}
