<?php // code 5 comment 2 blank 0
# comment 1
$t = <<<EOT
it's # not a comment
EOT;
/* comment 2 */
$s = 'a' . "b # not";
