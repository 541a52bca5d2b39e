// Registration of every class that documents store by class name.
#pragma once

// Registers each stored class of the model, analysis, logger, storage and
// foundation records with the class registry, so a document can create any
// of them from its stored class name even in a program whose code never names
// the class, and hands the model the operations it needs on the analysis
// side's curves. Cheap after the first call; called at program start-up (the
// document load functions register the model's own classes themselves).
void RegisterStoredClasses();
