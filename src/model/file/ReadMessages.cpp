// Reader results with their texts and the names of the element kinds.
#include "model/file/ReadMessages.h"

#include "model/piece/GPPrimitive.h"

#include <bit>

CReadResult ReadFailure(int code, UINT messageId, std::vector<std::string> args) {
    CReadResult result;
    result.code = code;
    result.messageId = messageId;
    result.args = std::move(args);
    result.captionId = IDS_FILE_ERROR_CAPTION;
    return result;
}

UINT PieceKindNameId(int kind) {
    if (kind <= 0 || kind > PK_LASER_TEMPLATE || !std::has_single_bit(static_cast<unsigned>(kind))) return 0;
    return IDS_PIECE_KIND_NAME_FIRST + static_cast<UINT>(std::countr_zero(static_cast<unsigned>(kind)));
}
