#pragma once

// Marks, for the authoring tools, a text field that holds a pack tag of the bank catalogue. The game reads
// nothing from it.
struct BankBundleAttribute {};
