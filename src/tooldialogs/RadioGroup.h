// A radio group exchanged as one index: the checked radio, -1 for none.
#pragma once

#include "platform/Dialog.h"

#include <array>
#include <cstddef>

template <std::size_t N>
void ExchangeRadioGroup(CDataExchange* pDX, const std::array<int, N>& ids, int& index) {
    CDialogSite* site = pDX->Site();
    if (!site) return;
    if (pDX->m_bSaveAndValidate) {
        index = -1;
        for (std::size_t i = 0; i < N; ++i)
            if (site->GetCheck(ids[i])) index = static_cast<int>(i);
    } else {
        for (std::size_t i = 0; i < N; ++i) site->SetCheck(ids[i], static_cast<int>(i) == index ? 1 : 0);
    }
}
