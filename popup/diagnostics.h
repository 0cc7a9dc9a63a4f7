// The two diagnostic screens: what this run took from the message and from QUILO.INI.
#pragma once

void ShowMessageSettings();
void ShowIniSettings();
