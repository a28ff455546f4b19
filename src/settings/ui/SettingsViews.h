// The Qt views of the settings sheets' pages and the settings dialogs,
// registered by the program.
#pragma once

class QPixmap;

void RegisterSettingsViews();

// The faces the grain-line page's code buttons "M1" and "M2" show: up,
// pressed while held down, focused while they have the keyboard focus.
enum class ECodeButtonFace { Up, Pressed, Focused };
QPixmap CodeButtonFace(ECodeButtonFace face);
