#include "plugins/transition_plugins.h"

#include <algorithm>
#include <array>

#include "platform/os/clock.h"
#include "platform/os/codepage.h"
#include "platform/os/scope.h"
#include "plugins/dictionaries.h"
#include "plugins/player_classes.h"
#include "plugins/plugin_host.h"
#include "presentation/stage/stage_waiting.h"

namespace qs {

namespace {

constexpr size_t name_length = 32;
// Between steps the plug-in is left this long, so that its clock moves on.
constexpr uint32_t step_interval_ms = 10;

bool same(const BoaGuid& a, const BoaGuid& b) { return std::equal(a.bytes, a.bytes + 16, b.bytes); }

// A registration names a transition when it is for the transition interface, with actor type 2 and a name.
std::optional<std::string> transition_name(IBoaDict* registration, const BoaGuid* interface_id) {
    if (registration == nullptr || interface_id == nullptr || !same(*interface_id, IID_IBoaTransition))
        return std::nullopt;
    int32_t actor = 0;
    if (registration->vtbl->Get(registration, BOA_TYPE_INT32, &actor, sizeof actor, BOA_KEY_ACTOR_TYPE) != PLG_OK ||
        actor != BOA_ACTOR_TRANSITION)
        return std::nullopt;
    uint32_t type = 0, size = 0;
    if (registration->vtbl->GetInfo(registration, &type, &size, BOA_KEY_SYMBOL_STRING) != PLG_OK ||
        type != BOA_TYPE_STRING || size == 0)
        return std::nullopt;
    std::string name(size, '\0');
    if (registration->vtbl->Get(registration, BOA_TYPE_STRING, name.data(), size, BOA_KEY_SYMBOL_STRING) != PLG_OK)
        return std::nullopt;
    name.resize(std::min(name.find('\0'), name_length));
    if (name.empty()) return std::nullopt;
    return name;
}

struct Found {
    std::string name;
    IBoaDict* registration = nullptr;
};

// Every registered transition, the piece's folder first; of equal names the first found stays.
std::vector<Found> registered_transitions() {
    std::vector<Found> found;
    (void)boa_enum_classes(
        [](IBoaDict*, const char*, uint32_t, uint32_t, uint32_t, IBoaDict*, IBoaDict* registration, const BoaGuid*,
           const BoaGuid* interface_id, void* user) {
            if (auto name = transition_name(registration, interface_id))
                static_cast<std::vector<Found>*>(user)->push_back({std::move(*name), registration});
            return PLG_OK;
        },
        &found, addon_mask::player | addon_mask::piece);
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return os::compare_text_ignoring_case(a.name, b.name) < 0; });
    found.erase(
        std::unique(found.begin(), found.end(),
                    [](const Found& a, const Found& b) { return os::compare_text_ignoring_case(a.name, b.name) == 0; }),
        found.end());
    return found;
}

BoaRect boa_rect(const Rect& rect) { return {rect.top, rect.left, rect.bottom, rect.right}; }

// A graphics context of the player's class over a device context lent for the run.
IBoaGraphicsContext* lend_context(gfx::DeviceContext& dc, int32_t kind, DcId& lent) {
    void* made = nullptr;
    if (plg_create_instance(boa_get_session(), CLSID_BoaGraphicsContext, IID_IBoaGraphicsContext, &made) != PLG_OK)
        return nullptr;
    auto* context = static_cast<IBoaGraphicsContext*>(made);
    lent = plg_lend_dc(dc);
    const WindowId window = kind == BOA_CONTEXT_WINDOW && boa_hooks().presentation_window
                                ? boa_hooks().presentation_window()
                                : WindowId::none;
    const BoaContextDescriptor descriptor{kind, static_cast<uint32_t>(lent), static_cast<uint32_t>(window), {0, 0}};
    if (context->vtbl->SetContext(context, &descriptor) != PLG_OK) {
        plg_release(context);
        return nullptr;
    }
    return context;
}

// A read-only stream over a copy of the settings, positioned at their start.
IBoaStream* settings_stream(ByteSpan settings) {
    void* made = nullptr;
    if (plg_create_instance(boa_get_session(), CLSID_BoaStream, IID_IBoaStreamBuffer, &made) != PLG_OK) return nullptr;
    auto* buffer = static_cast<IBoaStreamBuffer*>(made);
    const ScopeExit release_buffer{[&] { plg_release(buffer); }};
    const auto length = static_cast<int32_t>(settings.size());
    // A block is never empty; without settings the stream holds nothing.
    if (buffer->vtbl->Attach(buffer, std::max(length, 1), BOA_ACCESS_READ_WRITE, 0, 0) != PLG_OK) return nullptr;
    if (plg_query(buffer, IID_IBoaStream, &made) != PLG_OK) return nullptr;
    auto* stream = static_cast<IBoaStream*>(made);
    int32_t written = 0;
    if (stream->vtbl->Open(stream, BOA_OPEN_READ_WRITE, 1) != PLG_OK ||
        (length > 0 &&
         (stream->vtbl->Write(stream, settings.data(), length, &written) != PLG_OK || written != length)) ||
        stream->vtbl->SetPosition(stream, 0) != PLG_OK) {
        plg_release(stream);
        return nullptr;
    }
    return stream;
}

int32_t run_transition(IBoaTransition* transition, PluginTransitionRun& run, const std::function<bool()>& escape) {
    if (IBoaStream* stream = settings_stream(run.settings)) {
        const BoaResult loaded = transition->vtbl->LoadSettings(transition, stream);
        (void)stream->vtbl->Close(stream);
        plg_release(stream);
        if (loaded != PLG_OK) return 0;
    } else {
        return 0;
    }
    DcId target_dc = DcId::none, source_dc = DcId::none;
    IBoaGraphicsContext* target = lend_context(run.target, BOA_CONTEXT_WINDOW, target_dc);
    IBoaGraphicsContext* source = lend_context(run.source, BOA_CONTEXT_OFFSCREEN, source_dc);
    const ScopeExit give_back{[&] {
        if (target != nullptr) plg_release(target);
        if (source != nullptr) plg_release(source);
        if (target_dc != DcId::none) plg_release_dc(target_dc);
        if (source_dc != DcId::none) plg_release_dc(source_dc);
    }};
    if (target == nullptr || source == nullptr) return 0;
    const BoaRect area = boa_rect(run.area);
    BoaTransitionParams params{run.params.smoothness, run.params.duration_ms, 1, 0, 0};
    const uint32_t start = os::now_ms();
    if (transition->vtbl->Begin(transition, target, source, &area, &params) != PLG_OK) return 0;
    int32_t result = 0;
    for (;;) {
        params.elapsed_ms = static_cast<int32_t>(os::now_ms() - start);
        int32_t done = 0;
        if (transition->vtbl->Step(transition, &params, &done) != PLG_OK) break;
        if (done != 0) {
            result = 1;
            break;
        }
        if (escape()) break;
        stage_wait_until(os::now_ms() + step_interval_ms);
    }
    (void)transition->vtbl->End(transition);
    return result;
}

}  // namespace

TransitionPluginHost boa_transition_plugin_host() {
    return {
        .names =
            [] {
                std::vector<std::string> names;
                for (Found& each : registered_transitions()) names.push_back(std::move(each.name));
                return names;
            },
        .run = [](size_t index, PluginTransitionRun& run, const std::function<bool()>& escape) -> int32_t {
            const std::vector<Found> found = registered_transitions();
            if (index == 0 || index > found.size()) return 0;
            IBoaCache* cache = plg_get_cache(boa_get_session());
            if (cache == nullptr) return 0;
            void* made = nullptr;
            const BoaResult created =
                cache->vtbl->GetInstance(cache, found[index - 1].registration, &IID_IBoaTransition, &made);
            cache->vtbl->Release(cache);
            if (created != PLG_OK || made == nullptr) return 0;
            auto* transition = static_cast<IBoaTransition*>(made);
            const int32_t result = run_transition(transition, run, escape);
            transition->vtbl->Release(transition);
            return result;
        },
    };
}

}  // namespace qs
