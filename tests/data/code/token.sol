// code 6 comment 5 blank 1
// SPDX-License-Identifier: MIT
pragma solidity ^0.8.0;

/// @title A token
/** @notice its owner
  */
contract Token {
    string public name = "it's // no comment";
    string public note = 'say "/*"';
    mapping(address => uint256) balances; // code and a comment make code
}
