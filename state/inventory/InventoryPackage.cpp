/*
 * Forwards each call to the world's inventory manager. The manager works on the package it made
 * itself, so calls made through another package asset leave that asset's own items and events
 * untouched.
 */
#include "state/inventory/InventoryPackage.h"

#include "state/inventory/InventoryManager.h"

void InventoryPackage::AddItem(InventoryItem* item) { InventoryManager::Instance()->AddItem(item); }
void InventoryPackage::ReduceItem(InventoryItem* item) { InventoryManager::Instance()->ReduceItem(item); }
void InventoryPackage::UseItem(InventoryItem* item) { InventoryManager::Instance()->UseItem(item); }
bool InventoryPackage::HasItem(InventoryItem* item) { return InventoryManager::Instance()->HasItem(item); }
bool InventoryPackage::HasItem(InventoryItem* item, int amount) {
  return InventoryManager::Instance()->HasItem(item, amount);
}
