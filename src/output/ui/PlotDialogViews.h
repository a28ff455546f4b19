// The Qt views of the plot dialogs (686, 676, 684, 681) and the choosers the
// plotter settings dialog asks for. The program calls both once at start.
#pragma once

class QWidget;

void RegisterPlotDialogViews();
// Installs the program's file and folder choosers for the plot dialogs.
void InstallPlotDialogServices(QWidget* parent);
