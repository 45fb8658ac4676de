#pragma once
// The grid's model over the KeyTable: one text per cell, no widget per cell.

#include <QAbstractTableModel>

class KeyTable;

class KeyTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit KeyTableModel(const KeyTable& table, QObject* parent = nullptr);
};
