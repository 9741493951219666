/*
 * Loads a world's text styles from the record its header names, handing the table reader a check
 * for link targets. When the record cannot be loaded, the world's styles are freed and an error
 * comes back.
 */
#include "presentation/text/piece_styles.h"

#include "foundation/flowline/nodes.h"
#include "foundation/flowline/world_records.h"
#include "foundation/flowline/worlds.h"
#include "foundation/store/record_files.h"
#include "presentation/text/style_lists.h"
#include "presentation/text/style_record.h"

namespace qs {

bool txt_link_target_allowed(WorldNumber world, int16_t number) {
    if (number <= 0) return false;
    const IconId icon = icon_id(world, static_cast<IconNumber>(number));
    return nd_is_valid(icon) && nd_get_kind(icon) == IconKind::navigate &&
           nd_get_parent(icon) == icon_id(world, icon_number::spare_root);
}

Error txt_load_styles(WorldNumber world) {
    const WorldSlot* slot = nd_world(world);
    const RecordNumber number = slot ? slot->header.record(header_word::text_styles) : 0;
    (void)rm_set_last_error(Error::none);
    // The store's last error is cleared just above, so the one read after a failed load belongs to
    // this load and not to an earlier call.
    const HeldRecord record = HeldRecord::load(world, number);
    if (!record) {
        txt_free_styles(world);
        const Error store_error = rm_get_last_error();
        return failed(store_error) ? store_error : style_error::missing;
    }
    return txt_load_styles_from(world, record.bytes(),
                                [world](int16_t icon) { return txt_link_target_allowed(world, icon); });
}

}  // namespace qs
